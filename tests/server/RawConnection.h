#pragma once
// A bare loopback TCP connection, for requests no HTTP client would send: half requests,
// bodies on GET, pipelined bytes.
#include <chrono>
#include <string>

class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes);
  // Everything received until the peer closes or the wall-clock deadline passes.
  std::string readUntilClosed(std::chrono::milliseconds deadline);
  // True when the peer closed the connection within the deadline.
  bool closedByPeer() const { return closed_; }

 private:
  int fd_ = -1;
  bool closed_ = false;
};
