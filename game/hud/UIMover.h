#pragma once
// UIMover: a flying icon of the HUD. So far it carries the direction of a flight.

class UIMover {
public:
    enum class EMoveType { SCREEN_TO_WORLD = 0, WORLD_TO_SCREEN = 1, SCREEN_TO_SCREEN = 2 };
};
