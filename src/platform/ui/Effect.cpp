/*
 * Reports an effect's start and end as events with one loop timer between them; without an
 * installed Env the end follows the start at once.
 */
#include "platform/ui/Effect.h"

#include "platform/Env.h"

namespace platform {

void Effect::play() {
  timer_.cancel();
  dispatchEvent(Event(EFFECT_START));
  if (!Env::installed()) {
    dispatchEvent(Event(EFFECT_END));
    return;
  }
  timer_ = Env::current().loop().after(durationMs_, [this] { dispatchEvent(Event(EFFECT_END)); });
}

void Effect::end() {
  if (!timer_.pending()) return;
  timer_.cancel();
  dispatchEvent(Event(EFFECT_END));
}

}  // namespace platform
