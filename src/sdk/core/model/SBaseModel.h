#pragma once
// The base of every configuration section: its switch, on only for the value its reader names
// (mostly exactly 1); every other value is off.

#include "sdk/core/model/SJsonReader.h"

namespace InHouseSDK {

struct SBaseModel {
    int IsOn = 0;

    void Read(const SJsonReader& r) { r.Int("IsOn", IsOn); }
};

}  // namespace InHouseSDK
