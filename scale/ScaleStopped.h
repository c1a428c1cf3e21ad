#pragma once

#include <QString>

#include <stdexcept>

namespace mv {

// The program is stopping, and the scale driver gave up a connect, a transfer or a wait
// for a scale's answer because of it (PBUS_E_STOPPED). Thrown by the driver wrappers so
// that a stop ends the whole loading at once, as a stop seen between two products does,
// instead of reporting the scale at hand, and every scale after it, as unreachable.
class ScaleStopped : public std::runtime_error {
public:
    ScaleStopped()
        : std::runtime_error(QStringLiteral("Program durduruluyor; terazinin yanıtı beklenmeden bağlantı kesildi, "
                                            "yükleme yarıda kaldı.")
                                 .toStdString())
    {
    }
};

} // namespace mv
