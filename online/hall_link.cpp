/*
 * Forwards the shell's online calls to the hall client and measures its frame time. room_ is built
 * before hall_ and destroyed after it, which the hall's destructor needs.
 */
#include "online/hall_link.h"

namespace gomoku::online {

HallLink::HallLink(OnlineContext& context)
    : context_(context),
      room_(context),
      hall_(context, room_),
      lastFrame_(context.clock.Seconds()) {
  hall_.CreateLoginClient();
}

void HallLink::Relogin() {
  if (hall_.loginInstance)
    hall_.loginInstance->Relogin();
  else
    hall_.CreateLoginClient();
}

bool HallLink::RequestRandomMatch() {
  if (!hall_.IsReady()) return false;
  hall_.askMatchGame();
  return true;
}

void HallLink::FrameStep() {
  const double now = context_.clock.Seconds();
  // A clock that steps back yields 0, not a negative step.
  const double dt = now > lastFrame_ ? now - lastFrame_ : 0.0;
  lastFrame_ = now;
  hall_.FrameStep(static_cast<float>(dt));
}

}  // namespace gomoku::online
