#pragma once
// Thrown by the cipher primitives for a key, vector or cipher text that cannot be used; the message
// says what was wrong (lengths only, never the bytes themselves).

#include <stdexcept>

namespace tr {

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tr
