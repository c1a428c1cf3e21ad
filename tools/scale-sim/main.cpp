// morvanta-scale-sim: a label-printing scale on a loopback address, for tests, demos and
// training. Runs until SIGTERM or SIGINT.

#include "settings/Installation.h"
#include "tools/scale-sim/ScaleSimulator.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <string>

namespace {

// Used when --port is absent; main prints the port the simulator actually took, which differs from
// this when --port 0 is given.
constexpr quint16 kDefaultPort = 5500; // the driver's default as well

// Goes to stdout for --help and to stderr after a missing value or an unknown option; a bad value
// and a lone --edit-after print only their own message, without this text.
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

// Stores into `out` only a decimal text that strtol reads completely and that lies in [low, high];
// e.g. "12" with 0..65535 gives 12, while "12x", "70000" or "" fail and leave `out` as it was;
// strtol also lets a leading sign and leading whitespace through.
bool number(const char* text, long low, long high, int& out)
{
    char* end = nullptr;
    // Cleared first so that an ERANGE left by an earlier call is not taken for an overflow of this
    // text.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // end == text catches a text with no digits at all; *end != 0 catches anything after the
    // digits.
    if (errno != 0 || !end || *end != 0 || end == text || value < low || value > high)
        return false;
    // The range check has already held value to the caller's bounds, which here all lie inside
    // int.
    out = int(value);
    return true;
}

// CODE:PRICE, both whole numbers within 32 bits.
bool priceEdit(const char* text, mv::sim::PriceEdit& edit)
{
    // Splits at the first colon, so "12:4990" gives code 12 and price 4990, while "12:49:90" fails
    // because "49:90" has trailing characters; negative halves are accepted.
    const std::string s = text;
    const auto colon = s.find(':');
    int code = 0;
    int price = 0;
    if (colon == std::string::npos || !number(s.substr(0, colon).c_str(), INT32_MIN, INT32_MAX, code)
        || !number(s.substr(colon + 1).c_str(), INT32_MIN, INT32_MAX, price))
        return false;
    // `edit` is touched only after both halves have been read, so a failed text leaves the
    // caller's edit unchanged.
    edit.code = code;
    edit.price = price;
    return true;
}

// The command line as it is read: the options, and what is put into them at the end.
struct ReadState {
    // Most options write straight into this; port, edit and editAfter are held apart and moved in
    // at the end of readArguments.
    mv::sim::SimulatorOptions& options;
    // Kept as int so it can go through the same range-checked table as the other numbers before it
    // is narrowed to quint16.
    int port = kDefaultPort;
    std::optional<mv::sim::PriceEdit> edit;
    // -1 means --edit-after was not given; its table range starts at 1, so the command line cannot
    // produce -1.
    int editAfter = -1;
};

// The options that take one whole number, with the numbers they allow.
struct WholeOption {
    const char* name;
    long low;
    long high;
    // Returns the int this option writes, so one table row carries both the allowed range and the
    // place to store the value.
    int& (*field)(ReadState&);
};

// 2^30 = 1073741824, the upper bound for every frame and request count, well inside int.
constexpr long kCount = 1L << 30;

// Searched by exact name before the options whose values are not numbers; a repeated option simply
// overwrites its field, so the last one wins.
const WholeOption kWholeOptions[] = {
    {"--port", 0, 65535, [](ReadState& s) -> int& { return s.port; }},
    {"--reply-delay", 0, 3600000, [](ReadState& s) -> int& { return s.options.faults.replyDelayMs; }},
    {"--reply-delay-after-frames", 0, kCount,
     [](ReadState& s) -> int& { return s.options.faults.replyDelayAfterFrames; }},
    {"--latency", 0, 60000000, [](ReadState& s) -> int& { return s.options.latency.perRequestUs; }},
    {"--latency-per-byte", 0, 1000000, [](ReadState& s) -> int& { return s.options.latency.perByteNs; }},
    {"--refuse-cluster-after", 0, kCount, [](ReadState& s) -> int& { return s.options.faults.refuseClusterAfter; }},
    {"--drop-after-frames", 0, kCount, [](ReadState& s) -> int& { return s.options.faults.dropAfterFrames; }},
    {"--garbage-after-frames", 0, kCount, [](ReadState& s) -> int& { return s.options.faults.garbageAfterFrames; }},
    {"--silent-after-frames", 0, kCount, [](ReadState& s) -> int& { return s.options.faults.silentAfterFrames; }},
    {"--reset-after", 1, kCount, [](ReadState& s) -> int& { return s.options.faults.resetAfterRequests; }},
    {"--edit-after", 1, kCount, [](ReadState& s) -> int& { return s.editAfter; }},
    {"--digest-delay", 0, 3600000, [](ReadState& s) -> int& { return s.options.faults.digestDelayMs; }},
};

// Unknown and BadValue lead to different messages in readArguments: the first also prints the
// usage text.
enum class Taken { Yes, BadValue, Unknown };

// One option that takes a value.
Taken takeOption(const std::string& arg, const char* value, ReadState& state)
{
    // A table match ends the search here, whatever number() returns, so a bad number is reported
    // as BadValue and never as Unknown.
    for (const WholeOption& option : kWholeOptions)
        if (arg == option.name)
            return number(value, option.low, option.high, option.field(state)) ? Taken::Yes : Taken::BadValue;
    if (arg == "--listen") {
        // Taken as given; the address is not checked here.
        state.options.address = QString::fromLocal8Bit(value);
    } else if (arg == "--state") {
        state.options.stateFile = QString::fromLocal8Bit(value);
    } else if (arg == "--refuse") {
        // Only these two exact words are accepted; anything else, including a different case, is
        // BadValue.
        if (std::strcmp(value, "accept-close") == 0)
            state.options.faults.refuse = mv::sim::RefuseMode::AcceptAndClose;
        else if (std::strcmp(value, "no-listen") == 0)
            state.options.faults.refuse = mv::sim::RefuseMode::NotListening;
        else
            return Taken::BadValue;
    } else if (arg == "--edit-price") {
        mv::sim::PriceEdit edit;
        if (!priceEdit(value, edit))
            return Taken::BadValue;
        // A later --edit-price replaces an earlier one.
        state.edit = edit;
    } else {
        return Taken::Unknown;
    }
    return Taken::Yes;
}

// Reads the command line into `options`; false when the program ends here, with
// `exitStatus` (0 after --help or --version, 2 for a wrong command line).
bool readArguments(int argc, char** argv, mv::sim::SimulatorOptions& options, int& exitStatus)
{
    // Preset to 2 so that every early false return except --help and --version reports a wrong
    // command line.
    exitStatus = 2;
    ReadState state{options};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // These end reading wherever they appear; the arguments after them are not looked at,
        // though an error in an earlier argument still returns first.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            if (arg == "--version")
                std::printf("morvanta-scale-sim %s\n", mv::Installation::version().toUtf8().constData());
            else
                usage(stdout);
            exitStatus = 0;
            return false;
        }
        // Every other argument takes a value, so a final argument with nothing after it fails
        // here, even an unknown option, which then gets the "needs a value" message rather than
        // "unknown option".
        if (i + 1 >= argc) {
            std::fprintf(stderr, "morvanta-scale-sim: %s bir değer ister\n", arg.c_str());
            usage(stderr);
            return false;
        }
        // The value is consumed here, so the loop's own ++i moves on to the next option; a value
        // that begins with "--" is still taken as a value.
        const char* value = argv[++i];
        const Taken taken = takeOption(arg, value, state);
        if (taken == Taken::Unknown) {
            std::fprintf(stderr, "morvanta-scale-sim: bilinmeyen seçenek %s\n", arg.c_str());
            usage(stderr);
            return false;
        }
        if (taken == Taken::BadValue) {
            std::fprintf(stderr, "morvanta-scale-sim: %s için geçersiz değer: %s\n", arg.c_str(), value);
            return false;
        }
    }
    // Checked after the whole command line so that --edit-after and --edit-price may come in
    // either order.
    if (state.editAfter >= 0 && !state.edit) {
        std::fprintf(stderr, "morvanta-scale-sim: --edit-after için --edit-price de gerekir\n");
        return false;
    }
    // --port was range-checked to 0..65535, so the narrowing keeps the value.
    options.port = quint16(state.port);
    if (state.edit) {
        // Stays -1 when only --edit-price was given; options.edit is left untouched when no edit
        // was given at all.
        state.edit->afterRequests = state.editAfter;
        options.edit = state.edit;
    }
    return true;
}

} // namespace

// Exits with readArguments' status when the command line ends the run, with 1 when the simulator
// cannot start, and with 0 after SIGTERM or SIGINT.
int main(int argc, char** argv)
{
    mv::sim::SimulatorOptions options;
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
    // Done before the simulator exists; if the mask were set after start(), a SIGTERM could land
    // on a thread that does not block it and end the process by its default action without stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    mv::sim::ScaleSimulator simulator(options);
    QString error;
    // Status 1 keeps a start failure apart from status 2 for a wrong command line.
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "morvanta-scale-sim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // simulator.port() rather than options.port, so that with --port 0 the line shows the port
    // actually taken.
    std::printf("morvanta-scale-sim: listening on %s:%u\n", options.address.toLocal8Bit().constData(),
                unsigned(simulator.port()));
    // Flushed because stdout to a pipe is fully buffered, and a reader waiting for this line would
    // otherwise not see it.
    std::fflush(stdout);

    for (;;) {
        int received = 0;
        // received starts at 0, so a failed sigwait that leaves it unset falls through to the
        // break like a stop signal.
        sigwait(&signals, &received);
        if (received == SIGUSR1) {
            simulator.loseMemory();
            std::printf("morvanta-scale-sim: memory lost\n");
        } else if (received == SIGUSR2) {
            // applyEdit's result alone picks the message.
            std::printf(simulator.applyEdit() ? "morvanta-scale-sim: price edited\n"
                                              : "morvanta-scale-sim: no price edited\n");
        } else {
            // SIGTERM and SIGINT are the only other signals in the set, and both end the loop.
            break;
        }
        std::fflush(stdout);
    }
    // Stopped before the final message, so "stopped" is printed only once serving has ended.
    simulator.stop();
    std::printf("morvanta-scale-sim: stopped\n");
    return 0;
}
