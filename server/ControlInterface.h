#pragma once
// The test-control interface (loopback, plain JSON, never enciphered). Used only by tests;
// the game never talks to it.
//   POST /reset                      every player and logged answer deleted, faults cleared,
//                                    clock back to the system time
//   POST /clock  {"now":s} | {"advance":s} | {"resume":true}   freeze, move or release the clock
//   POST /grant  {"id_str":..., "next_serial":n, "units":"1,2", "gold":n, "crystal":n, "stamina":n,
//                 "ticket":n, "exp":n}   the units get serials from next_serial on
//   GET  /state?id_str=...           the player's row, units, clears, book, session, log size
//   POST /fault  {"target":"quest/startBattle" | "cutin/unit_cut_00001.enc",
//                 "kind":"400"|"401"|"404"|"500"|"delay"|"drop", "seconds":11, "count":n}
//                                    a status answers instead of the call; a delay holds the
//                                    call back; a drop runs the call and loses its answer
//   POST /faults/clear
// Answers are {"ok":true} (or the asked-for object), errors {"error":"..."} with status 400.
#include <string>

namespace httplib {
class Server;
}
struct ServerCore;

class ControlInterface {
 public:
  explicit ControlInterface(ServerCore& core) : core_(core) {}
  void route(httplib::Server& server);

  // Each answers {"ok":true,...} or {"error":"..."}; exposed for tests without HTTP.
  std::string reset();
  std::string clock(const std::string& body);
  std::string grant(const std::string& body);
  std::string state(const std::string& idStr);
  std::string fault(const std::string& body);
  std::string clearFaults();

 private:
  ServerCore& core_;
};
