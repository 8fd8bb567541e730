// The framework's JSON document as a download could bring it: any bytes give a model or an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/core/model/SDataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto model = InHouseSDK::SDataModel::FromText(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.json", error);
    if (!model && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
