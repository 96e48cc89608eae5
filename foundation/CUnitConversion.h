/*
 * Converts speeds: 10 m/s times 3.6 gives 36 km/h.
 */
#pragma once

class CUnitConversion {
 public:
  CUnitConversion() = delete;

  static float MeterPerSecToKilometersPerHour(float val) { return val * 3.6f; }
};
