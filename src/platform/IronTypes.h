#pragma once

namespace platform {

// The ad kind a show asks for.
enum class IRON_TYPE { VIDEO = 1, INTERSTITAL = 2, OFFWALL = 3 };

// The result reported to a show's requester.
enum class BOMA_STATE {
  NOT_READY = 0,
  StartedEvent = 1,
  OpenedEvent = 2,
  EndedEvent = 3,
  FailedEvent = 4,
  AdSucEvent = 5,
  AdClickedEvent = 6,
  ClosedEvent = 7,
};

}  // namespace platform
