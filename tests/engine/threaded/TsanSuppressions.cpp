// Debian's cpp-httplib is built without ThreadSanitizer, so the sanitizer
// cannot see the loopback server's own synchronisation; its reports there
// are about the test server, not about our code.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
