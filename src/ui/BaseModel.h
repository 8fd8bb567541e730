#pragma once
// The base of an element's data model, for data handed to Show that an element tests for by kind.

namespace tap_race {

class BaseModel {
  public:
    virtual ~BaseModel() = default;
};

}  // namespace tap_race
