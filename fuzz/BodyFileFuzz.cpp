// Reading a month file of temperatures and signs: any bytes read without a
// crash into days of that month only, each value in its range; the days
// written back into a new file read back the same, with nothing to report.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/DateTime.h"
#include "store/BodyFiles.h"

namespace pimvesk {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "body fuzz: " << what << "\n";
    std::abort();
}

const std::string& Home() {
    static const std::string home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pimvesk-body-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("mkdtemp");
        }
        return pattern;
    }();
    return home;
}

}  // namespace
}  // namespace pimvesk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace pimvesk;
    const std::string read = Home() + "/2026_12.ini";
    const std::string written = Home() + "/again/2026_12.ini";
    std::filesystem::remove_all(Home() + "/again");
    {
        std::ofstream out(read, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    TIniFile file(read);
    LoadReport report;
    const BodyDays days = ReadBodyMonth(file, 2026, 12, report);
    for (const auto& [day, body] : days) {
        const CivilDate civil = CivilFromSerial(day);
        if (civil.year != 2026 || civil.month != 12) {
            Fail("a day of another month");
        }
        if (body.Empty()) {
            Fail("an empty day kept");
        }
        if (body.Temperature &&
            (!InTemperatureRange(body.Temperature->Hundredths) ||
             (body.Temperature->Minutes &&
              (*body.Temperature->Minutes < 0 || *body.Temperature->Minutes >= 24 * 60)))) {
            Fail("a reading out of its range");
        }
    }
    TIniFile copy(written);
    WriteBodyDays(copy, days);
    TIniFile again(written);
    LoadReport second;
    if (ReadBodyMonth(again, 2026, 12, second) != days) {
        Fail("the days written back read otherwise");
    }
    if (!second.Empty()) {
        Fail("the days written back report: " + second.Text());
    }
    return 0;
}
