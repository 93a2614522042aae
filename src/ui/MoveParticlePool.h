#pragma once
// Ready, stopped emitters of one particle file, lent out and taken back when
// they finish or leave the stage mid-flight (a duel left during an effect),
// so effects in play never load files. An emitter still lent out when the
// pool goes only drops the reference it was lent with when it ends.
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/base/RefCounted.h"
#include "ui/MoveParticle.h"

class MoveParticlePool : public engine::RefCounted {
 public:
  // `unused` is not read.
  static MoveParticlePool* create(const std::string& plist, int count, float unused = 0);
  MoveParticlePool(const std::string& plist, int count) : plist_(plist), count_(count) {}
  ~MoveParticlePool() override;
  bool init();

  // The last ready emitter, restarted; the pool's reference passes to the
  // caller. Null when none is ready.
  MoveParticle* pop();
  void push(MoveParticle* emitter);
  size_t size() const { return ready_.size(); }

 private:
  // The end of a lent emitter's run: stopped, emptied and ready again.
  void takeBack(MoveParticle* emitter);

  std::string plist_;
  int count_;
  std::vector<engine::RcPtr<MoveParticle>> ready_;
  std::vector<MoveParticle*> lent_;  // each holds the reference it was lent with
};
