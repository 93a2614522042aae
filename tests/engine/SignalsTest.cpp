/*
 * Checks named signals: listener order, nested emits and changes to the listener list while it is
 * being walked. Listeners append to a local vector, and since emit() runs them before it returns,
 * the vector can be compared straight afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/Signals.h"

using engine::Signals;
using engine::Variant;

TEST(Signals, PriorityThenRegistrationOrder) {
  Signals signals;
  std::vector<std::string> order;
  signals.addSignalListener("e", [&](Variant*) { order.push_back("b1"); });
  signals.addSignalListener("e", [&](Variant*) { order.push_back("c5"); }, 5);
  signals.addSignalListener("e", [&](Variant*) { order.push_back("a-2"); }, -2);
  signals.addSignalListener("e", [&](Variant*) { order.push_back("b2"); });
  signals.addSignalListener("other", [&](Variant*) { order.push_back("other"); });
  signals.emit("e");
  // Lower numbers run first; listeners added without a priority fall between -2 and 5 and keep
  // their order of registration.
  EXPECT_EQ(order, (std::vector<std::string>{"a-2", "b1", "b2", "c5"}));
  signals.emit("nobody listens");
}

TEST(Signals, ReentrantEmitCarriesItsValue) {
  Signals signals;
  std::vector<std::string> seen;
  signals.addSignalListener("get_master", [&](Variant* key) {
    seen.push_back("get_master:" + key->asString());
    Variant none;
    // The nested emit finishes before this listener goes on, so passing the address of a local is
    // fine here.
    signals.emit("get_master_finish", &none);
    seen.push_back("after finish");
  });
  signals.addSignalListener("get_master_finish", [&](Variant* v) {
    // Tells a pointer to a null Variant, which is what was sent, from no pointer at all.
    seen.push_back(v && v->isNull() ? "finish" : "?");
  });
  Variant key("master_units");
  signals.emit("get_master", &key);
  EXPECT_EQ(seen, (std::vector<std::string>{"get_master:master_units", "finish", "after finish"}));
}

TEST(Signals, ChangesDuringADispatch) {
  Signals signals;
  std::vector<std::string> order;
  // Captured by reference, because the first listener is registered before the ids it needs exist;
  // both are set before the first emit.
  Signals::Id later = 0, self = 0;
  signals.addSignalListener("e", [&](Variant*) {
    order.push_back("first");
    signals.removeSignalListener(later);  // not yet run: skipped
    signals.addSignalListener("e", [&](Variant*) { order.push_back("added"); });  // next emit only
    signals.emit("e2");  // nested dispatch of another name
  });
  self = signals.addSignalListener("e", [&](Variant*) {
    order.push_back("self");
    signals.removeSignalListener(self);  // removing itself while running is safe
  });
  later = signals.addSignalListener("e", [&](Variant*) { order.push_back("later"); });
  signals.addSignalListener("e2", [&](Variant*) { order.push_back("e2"); });
  signals.emit("e");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "e2", "self"}));
  order.clear();
  signals.removeAllSignalListeners("e2");
  signals.emit("e");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));  // the second "added" joined during it
  // The first listener and two "added" ones remain; "self" and "later" were removed during the
  // first emit.
  EXPECT_EQ(signals.listenerCount("e"), 3u);
}
