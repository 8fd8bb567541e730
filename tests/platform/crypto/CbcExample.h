#pragma once
// The CBC example of the NIST modes-of-operation publication: its key, vector, first two plain
// blocks and their cipher blocks, for known-answer tests of AES-128-CBC.

#include "Hex.h"

namespace tr::cbc_example {

inline const Bytes kKey = testing_hex::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
inline const Bytes kIv = testing_hex::fromHex("000102030405060708090a0b0c0d0e0f");
inline const Bytes kPlain =
    testing_hex::fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
inline constexpr const char* kCipherHex = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2";

}  // namespace tr::cbc_example
