// Zone blocks and landmarks on free ground.
#pragma once

namespace gw {

struct ZoningState {
    int ZoneBlockCount;
};

extern ZoningState Zoning;

void ZoneBlock();
int PickZoneKind();
void PlaceLandmark();

}  // namespace gw
