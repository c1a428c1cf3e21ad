// ClockDuration, the "hh:mm:ss" times of the automatic loading, on any text and any
// number of seconds. Besides not crashing:
// - a text read as a duration is that duration written, blanks around it aside;
// - a duration written (held to 00:00:00 ... 99:59:59) reads back as itself;
// - a setting keeps its text, tells whether it is valid as parse does, shows its
//   duration, and keeps its text when set to the duration it already has.

#include "fuzz/FuzzKit.h"
#include "settings/ClockDuration.h"

#include <algorithm>
#include <cstring>

using namespace mv;
using mv::fuzz::require;
using std::chrono::seconds;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const std::optional<seconds> parsed = ClockDuration::parse(text);
    if (parsed)
        require(ClockDuration::format(*parsed) == text.trimmed(), "a text read as another duration", fuzz::shown(text));

    ClockDuration setting(text);
    require(setting.text() == text, "a setting that did not keep its text");
    require(setting.isValid() == parsed.has_value() && setting.duration() == parsed.value_or(seconds(0)),
            "a setting valid against its text", fuzz::shown(text));
    require(setting.shown() == ClockDuration::format(setting.duration()), "a setting shown as another duration");
    setting.set(setting.duration());
    require(setting.text() == text, "a setting that changed its text when set to its own duration", fuzz::shown(text));

    // The first eight bytes as a number of seconds.
    long long count = 0;
    std::memcpy(&count, data, std::min(size, sizeof count));
    const QString written = ClockDuration::format(seconds(count));
    const std::optional<seconds> back = ClockDuration::parse(written);
    require(back && back->count() == std::clamp<long long>(count, 0, 99 * 3600 + 59 * 60 + 59),
            "a duration written that reads back otherwise", QStringLiteral("%1 written %2").arg(count).arg(written));
    return 0;
}
