// Any bytes as a file to import: recognised, read and planned against a
// small home, or refused with an Error; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/Import.h"
#include "exchange/Sources.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pimvesk;
    try {
        Incoming incoming =
            ReadSourceBytes(std::string(reinterpret_cast<const char*>(data), size), "input");
        HerData her;
        her.Starts = {36022};
        her.Memos = {{36022, 0, "memo"}};
        her.Body[36022].Temperature = TemperatureReading{3642, Disturbance::kNone, {}};
        her.Body[36022].Bleed = Bleeding::kLight;
        const int32_t today = 46000;  // a fixed day, so that a finding repeats
        const ImportPlan plan = PlanImport(std::move(incoming), her, "input", today);
        (void)ImportSummary(plan);
    } catch (const Error&) {
        // refused with a message: what bad input gets
    }
    return 0;
}
