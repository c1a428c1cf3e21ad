#pragma once

#include "scale/ProductLoader.h"

#include <QString>

class QWidget;

namespace mv {

struct AppContext;

// "Farkları Gönder": the scale gets what it lacks or holds otherwise than the catalogue,
// and what the catalogue does not have is deleted from it. It is a changed-only loading
// of the scale that reads the scale's directory before anything is sent
// (ScaleLoadMemory::setCorrecting), under the scale's lock, so the scale's memory stays
// true; its record is the manual loading's (with what differed from the memory), and an
// unreachable or busy scale is told in the notice box.
class ScaleCorrecting {
public:
    static ProductLoader::Outcome run(AppContext& ctx, QWidget* parent, const QString& ip);
    // The question before the scale is put right.
    static QString question(const QString& ip, int send, int remove);
};

} // namespace mv
