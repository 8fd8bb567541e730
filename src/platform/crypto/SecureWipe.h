#pragma once
// Overwrites key material and other secrets with zeros in a way the optimiser cannot drop.

#include <cstddef>

namespace tr {

void secureWipe(void* data, std::size_t size);

}  // namespace tr
