#pragma once
// UnitConversion: unit constants with the metre, second, kilogram and radian as base units,
// and conversion factors between common units. Each is the float nearest the exact value.

class UnitConversion {
public:
    UnitConversion() = delete;

    static constexpr float kMetre = 1.0f;
    static constexpr float kKilometre = 1000.0f;
    static constexpr float kMile = 1609.344f;
    static constexpr float kSecond = 1.0f;
    static constexpr float kMinute = 60.0f;
    static constexpr float kHour = 3600.0f;
    static constexpr float kKilogram = 1.0f;
    static constexpr float kPi = 3.1415927f;
    static constexpr float kRadian = 1.0f;
    static constexpr float kDegree = 0.017453292f;
    static constexpr float kRevolution = 6.2831855f;

    static constexpr float MilesToMetres = 1609.344f;
    static constexpr float MetresToMiles = 0.0006213712f;
    static constexpr float RadToDeg = 57.29578f;
    static constexpr float DegToRad = 0.017453292f;
    static constexpr float MphToMps = 0.44704f;
    static constexpr float MpsToMph = 2.2369363f;
    static constexpr float RpmToRps = 0.10471976f;
    static constexpr float RpsToRpm = 9.549296f;
};
