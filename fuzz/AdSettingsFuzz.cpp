// The simulated ad networks' settings file: any bytes give settings within their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/SimAdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view network : {"neta", "netb"}) {
        tr::SimAdSettings s = tr::SimAdSettings::parse(text, network);
        bool sane = s.fillRate >= 0 && s.fillRate <= 1 && s.showFailRate >= 0 && s.showFailRate <= 1 &&
                    s.latency >= 0 && s.initDelay >= 0 && s.autoClose >= 0;
        if (!sane) __builtin_trap();
    }
    return 0;
}
