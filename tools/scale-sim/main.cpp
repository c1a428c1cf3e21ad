// morvanta-scale-sim: a label-printing scale on a loopback address, for tests, demos and
// training. Runs until SIGTERM or SIGINT.

#include "settings/Installation.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

constexpr quint16 kDefaultPort = 5500; // the driver's default as well

void usage(FILE* to)
{
    std::fputs("Usage: morvanta-scale-sim [--listen 127.0.0.2] [--port 5500] [--state DOSYA]\n"
               "                          [--reply-delay MS [--reply-delay-after-frames N]]\n"
               "                          [--refuse accept-close|no-listen]\n"
               "                          [--refuse-cluster-after N] [--drop-after-frames N]\n"
               "                          [--garbage-after-frames N] [--silent-after-frames N]\n"
               "                          [--latency US] [--latency-per-byte NS]\n"
               "                          [--reset-after N] [--edit-price KOD:FİYAT [--edit-after N]]\n"
               "                          [--digest-delay MS]\n"
               "Geri döngü adresinde çalışan, etiket basan bir terazi (deneme, tanıtım ve eğitim için).\n"
               "SIGTERM ya da SIGINT gelene dek çalışır.\n"
               "\n"
               "Seçenekler:\n"
               "  --listen ADR               terazinin geri döngü adresi (127.x.y.z)\n"
               "  --port P                   TCP kapısı; 0 boş bir kapı alır (başlarken yazılır)\n"
               "  --state DOSYA              terazi belleğinin JSON görüntüsü; her bağlantı bittiğinde\n"
               "                             ve çıkarken yeniden yazılır\n"
               "  --reply-delay MS           her yanıttan önce bekleme\n"
               "  --reply-delay-after-frames N  ... ama bir bağlantının ilk N çerçevesi beklemeden yanıtlanır\n"
               "  --refuse KİP               accept-close: her bağlantıyı hemen kapatır;\n"
               "                             no-listen: kapıyı dinlemeden tutar\n"
               "  --refuse-cluster-after N   ilk N PLU kümesinden sonra her kümeyi geri çevirir\n"
               "  --drop-after-frames N      bağlantının N+1. çerçevesi gelince bağlantıyı kapatır\n"
               "  --garbage-after-frames N   bağlantının ilk N çerçevesinden sonrakilere anlamsız baytlarla\n"
               "                             yanıt verir\n"
               "  --silent-after-frames N    bağlantının ilk N çerçevesini yanıtlar, sonra hiçbirini\n"
               "                             (donmuş bir terazi; 0: karşılamayı bile)\n"
               "  --latency US               her yanıtı US mikrosaniye geciktirir (gerçek bir terazinin hızı)\n"
               "  --latency-per-byte NS      ... ve isteğin her baytı için NS nanosaniye daha\n"
               "  --reset-after N            N isteği yanıtladıktan hemen sonra tüm belleği (ürünler, kısayollar,\n"
               "                             mesajlar) kaybeder; SIGUSR1 bunu her an yapar\n"
               "  --edit-price KOD:FİYAT     terazinin tuşlarından girilmiş bir fiyat: KOD ürünü FİYAT'ı\n"
               "                             (kuruş) SIGUSR2 gelince ya da --edit-after ile N istekten sonra alır\n"
               "  --edit-after N             ... başlangıçtan beri N isteği yanıtladıktan hemen sonra\n"
               "  --digest-delay MS          her özet isteğinin yanıtından önce bekleme\n"
               "  -h, --help                 seçenekleri gösterir\n"
               "  --version                  sürümü gösterir\n",
               to);
}

bool number(const char* text, long low, long high, int& out)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || !end || *end != 0 || end == text || value < low || value > high)
        return false;
    out = int(value);
    return true;
}

// CODE:PRICE, both whole numbers within 32 bits.
bool priceEdit(const char* text, mv::sim::PriceEdit& edit)
{
    const std::string s = text;
    const auto colon = s.find(':');
    int code = 0;
    int price = 0;
    if (colon == std::string::npos || !number(s.substr(0, colon).c_str(), INT32_MIN, INT32_MAX, code)
        || !number(s.substr(colon + 1).c_str(), INT32_MIN, INT32_MAX, price))
        return false;
    edit.code = code;
    edit.price = price;
    return true;
}

// Reads the command line into `options`; false when the program ends here, with
// `exitStatus` (0 after --help or --version, 2 for a wrong command line).
bool readArguments(int argc, char** argv, mv::sim::SimulatorOptions& options, int& exitStatus)
{
    exitStatus = 2;
    mv::sim::PriceEdit edit;
    bool hasEdit = false;
    int editAfter = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            exitStatus = 0;
            return false;
        }
        if (arg == "--version") {
            std::printf("morvanta-scale-sim %s\n", mv::Installation::version().toUtf8().constData());
            exitStatus = 0;
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "morvanta-scale-sim: %s bir değer ister\n", arg.c_str());
            usage(stderr);
            return false;
        }
        const char* value = argv[++i];
        int n = 0;
        bool ok = true;
        if (arg == "--listen") {
            options.address = QString::fromLocal8Bit(value);
        } else if (arg == "--port") {
            ok = number(value, 0, 65535, n);
            options.port = quint16(n);
        } else if (arg == "--state") {
            options.stateFile = QString::fromLocal8Bit(value);
        } else if (arg == "--reply-delay") {
            ok = number(value, 0, 3600000, options.faults.replyDelayMs);
        } else if (arg == "--reply-delay-after-frames") {
            ok = number(value, 0, 1L << 30, options.faults.replyDelayAfterFrames);
        } else if (arg == "--latency") {
            ok = number(value, 0, 60000000, options.latency.perRequestUs);
        } else if (arg == "--latency-per-byte") {
            ok = number(value, 0, 1000000, options.latency.perByteNs);
        } else if (arg == "--refuse") {
            if (std::strcmp(value, "accept-close") == 0)
                options.faults.refuse = mv::sim::RefuseMode::AcceptAndClose;
            else if (std::strcmp(value, "no-listen") == 0)
                options.faults.refuse = mv::sim::RefuseMode::NotListening;
            else
                ok = false;
        } else if (arg == "--refuse-cluster-after") {
            ok = number(value, 0, 1L << 30, options.faults.refuseClusterAfter);
        } else if (arg == "--drop-after-frames") {
            ok = number(value, 0, 1L << 30, options.faults.dropAfterFrames);
        } else if (arg == "--garbage-after-frames") {
            ok = number(value, 0, 1L << 30, options.faults.garbageAfterFrames);
        } else if (arg == "--silent-after-frames") {
            ok = number(value, 0, 1L << 30, options.faults.silentAfterFrames);
        } else if (arg == "--reset-after") {
            ok = number(value, 1, 1L << 30, options.faults.resetAfterRequests);
        } else if (arg == "--edit-price") {
            ok = priceEdit(value, edit);
            hasEdit = ok;
        } else if (arg == "--edit-after") {
            ok = number(value, 1, 1L << 30, editAfter);
        } else if (arg == "--digest-delay") {
            ok = number(value, 0, 3600000, options.faults.digestDelayMs);
        } else {
            std::fprintf(stderr, "morvanta-scale-sim: bilinmeyen seçenek %s\n", arg.c_str());
            usage(stderr);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "morvanta-scale-sim: %s için geçersiz değer: %s\n", arg.c_str(), value);
            return false;
        }
    }
    if (editAfter >= 0 && !hasEdit) {
        std::fprintf(stderr, "morvanta-scale-sim: --edit-after için --edit-price de gerekir\n");
        return false;
    }
    if (hasEdit) {
        edit.afterRequests = editAfter;
        options.edit = edit;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mv::sim::SimulatorOptions options;
    options.port = kDefaultPort;
    int exitStatus = 0;
    if (!readArguments(argc, argv, options, exitStatus))
        return exitStatus;

    // The signals are taken by sigwait below; the serving thread inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    mv::sim::ScaleSimulator simulator(options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "morvanta-scale-sim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("morvanta-scale-sim: listening on %s:%u\n", options.address.toLocal8Bit().constData(), unsigned(simulator.port()));
    std::fflush(stdout);

    for (;;) {
        int received = 0;
        sigwait(&signals, &received);
        if (received == SIGUSR1) {
            simulator.loseMemory();
            std::printf("morvanta-scale-sim: memory lost\n");
        } else if (received == SIGUSR2) {
            std::printf(simulator.applyEdit() ? "morvanta-scale-sim: price edited\n"
                                              : "morvanta-scale-sim: no price edited\n");
        } else {
            break;
        }
        std::fflush(stdout);
    }
    simulator.stop();
    std::printf("morvanta-scale-sim: stopped\n");
    return 0;
}
