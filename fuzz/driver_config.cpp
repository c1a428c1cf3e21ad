// The driver's system.cfg reader (DriverConfig::parse) on any text. Besides not crashing:
// - a file it takes gives values within their ranges, and the same values when written
//   out again as the program's set-up writes the file;
// - a file it refuses names a line of the file and leaves the values as they were.

#include "fuzz/FuzzKit.h"
#include "scale/driver/DriverConfig.h"
#include "scale/driver/PBusDrv.h"

#include <algorithm>
#include <string>

using namespace mv;
using mv::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    pbus::DriverConfig config;
    config.port = 1;
    config.connectTimeoutMs = 2;
    config.replyTimeoutMs = 3;
    const int result = config.parse(text);
    if (result != PBUS_OK) {
        require(result == PBUS_E_CONFIG, "a refusal other than PBUS_E_CONFIG");
        const long lines = long(std::count(text.begin(), text.end(), '\n')) + 1;
        require(config.problem.line >= 1 && config.problem.line <= lines, "a refusal that names no line of the file",
                QStringLiteral("line %1 of %2").arg(config.problem.line).arg(lines));
        require(config.port == 1 && config.connectTimeoutMs == 2 && config.replyTimeoutMs == 3,
                "a refused file that changed the values");
        return 0;
    }
    require(config.port >= 1 && config.port <= 65535, "a port beyond 1 ... 65535");
    for (const int timeout : {config.connectTimeoutMs, config.replyTimeoutMs})
        require(timeout >= 1 && timeout <= pbus::DriverConfig::kMaxTimeoutMs, "a time beyond 1 ... 600000 ms");

    const std::string written = "# Morvanta scale driver\r\nPort=" + std::to_string(config.port)
                                + "\r\nConnectTimeoutMs=" + std::to_string(config.connectTimeoutMs)
                                + "\r\nReplyTimeoutMs=" + std::to_string(config.replyTimeoutMs) + "\r\n";
    pbus::DriverConfig again;
    require(again.parse(written) == PBUS_OK && again.port == config.port
                && again.connectTimeoutMs == config.connectTimeoutMs && again.replyTimeoutMs == config.replyTimeoutMs,
            "values written out that read back otherwise");
    return 0;
}
