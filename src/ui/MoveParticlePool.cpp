#include "ui/MoveParticlePool.h"

#include <algorithm>

#include "engine/base/Make.h"

MoveParticlePool* MoveParticlePool::create(const std::string& plist, int count, float) {
  return engine::make<MoveParticlePool>(plist, count);
}

bool MoveParticlePool::init() {
  for (int i = 0; i < count_; ++i) {
    MoveParticle* emitter = MoveParticle::create(plist_);
    if (!emitter) continue;
    emitter->setFinishFunction([this](MoveParticle* e) {
      e->stop();
      push(e);
      e->release();
    });
    emitter->setRemoveWhenDone(true);
    emitter->stop();
    push(emitter);
  }
  return true;
}

MoveParticlePool::~MoveParticlePool() {
  for (MoveParticle* e : lent_) e->setFinishFunction([](MoveParticle* gone) { gone->release(); });
}

MoveParticle* MoveParticlePool::pop() {
  if (ready_.empty()) return nullptr;
  engine::RcPtr<MoveParticle> emitter = ready_.back();
  ready_.pop_back();
  emitter->retain();  // the caller's, dropped by the finish function
  emitter->reset();
  lent_.push_back(emitter.get());
  return emitter.get();
}

void MoveParticlePool::push(MoveParticle* emitter) {
  lent_.erase(std::remove(lent_.begin(), lent_.end(), emitter), lent_.end());
  ready_.emplace_back(emitter);
}
