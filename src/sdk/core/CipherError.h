#pragma once
// What every failing AES operation throws: unusable settings, a key or vector of the wrong length,
// invalid Base64, a cipher text of the wrong length or padding, or a plain text that is not UTF-8
// or too short for the value asked for. The message names the operation and the fault, never a
// key or a plain text.

#include <stdexcept>

namespace InHouseSDK {

class CipherError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace InHouseSDK
