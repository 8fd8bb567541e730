#include "platform/crypto/SecureWipe.h"

namespace tr {

void secureWipe(void* data, std::size_t size) {
    // Writes through a volatile pointer are side effects, so they stay even right before a free.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

}  // namespace tr
