#pragma once
// Ready, stopped emitters of one particle file, lent out and taken back when
// they finish or leave the stage mid-flight (a duel left during an effect),
// so effects in play never load files. The pool holds its emitters while they
// are lent too, so one popped and never run is not lost; an emitter still on
// an effect layer when the pool goes finishes there without it.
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

  // The last ready emitter, restarted and lent: the pool keeps it, and takes it
  // back when its run ends. Null when none is ready.
  MoveParticle* pop();
  // Ready again, whether lent or new to the pool.
  void push(MoveParticle* emitter);
  size_t size() const { return ready_.size(); }

 private:
  bool isLent(const MoveParticle* emitter) const;
  // The end of a lent emitter's run: stopped, emptied and ready again.
  void takeBack(MoveParticle* emitter);

  std::string plist_;
  int count_;
  std::vector<engine::RcPtr<MoveParticle>> ready_;
  std::vector<engine::RcPtr<MoveParticle>> lent_;
};
