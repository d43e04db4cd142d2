// qdxsim: serves simulated QDX groups on pseudo-terminals until killed.
// Prints "line <path>" (and "modem <path>") for the program to open.
#include "tests/sim/ChangingLiveValues.h"
#include "tests/sim/ModuleStatus.h"
#include "tests/sim/PlausibleRecords.h"
#include "tests/sim/SimLine.h"
#include "tests/sim/SimLiveValues.h"
#include "tests/sim/SimModem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

namespace {
// The defaults describe the group the line gets when no --group is given. The baud default also
// serves an address written without "@".
struct GroupOption {
    int address = 1;
    int baud = 9600;
};

struct StatusOption {
    int position = 0;
    ModuleStatus::State state = ModuleStatus::State::Alarm;
};

// parse() fills this and main() and setUp() read it. Options kept in lists may be repeated and
// stay in command-line order; for a single value the last one given wins.
struct Options {
    std::vector<GroupOption> line;
    std::vector<GroupOption> modem;
    std::vector<std::pair<std::string, SimModem::DialResult>> dials;
    char letter = 'A';
    int number = 12;
    int password = 0;
    // Pairs of bus position and type code. The same position may occur twice; moduleAt() decides
    // which type counts for the status check.
    std::vector<std::pair<int, int>> modules;
    std::vector<StatusOption> statuses;
    bool wireTime = false;
    int guardMs = 1000;
    int measures = 0;
    int events = 0;
    bool live = false;
    bool help = false;
};

void usage(std::FILE* to) {
    std::fprintf(to, "usage: qdxsim [options]\n"
                     "  --group ADDR[@BAUD]        a group on the RS485 line (default 1@9600)\n"
                     "  --modem-group ADDR[@BAUD]  a group behind a Hayes modem (adds the modem)\n"
                     "  --dial NUMBER=RESULT       connect|busy|noanswer|nocarrier|nodialtone|error\n"
                     "  --firmware LETTERNUMBER    firmware of every group, e.g. A9 (default A12)\n"
                     "  --password N               device password of every group (register 80)\n"
                     "  --module POS=TYPE          module type code at bus position 1..15\n"
                     "  --guard MS                 escape guard time of the modem (default 1000)\n"
                     "  --wire-time                10 bit times per byte, both ways\n"
                     "  --measures N               N measure records in every group's log ring,\n"
                     "                             15 minutes apart, the newest now\n"
                     "  --events N                 N event records, an hour apart, the newest now\n"
                     "  --live                     live values of the master and the string and\n"
                     "                             environment modules that change at every read\n"
                     "  --status POS=alarm|error   the live status of the module at bus position\n"
                     "                             POS (0 the master) in alarm (values out of\n"
                     "                             limits) or in error (a fault of the module)\n"
                     "  --help                     this text\n"
                     "Prints \"line PATH\" (and \"modem PATH\"), then serves until ended (Ctrl+C).\n");
}

// strtol() leaves end at the first character it cannot use, so the last test refuses trailing
// text. "5@19200" gives address 5 at 19200 baud and "5" keeps the default baud, while "5@" reads a
// baud of 0 and fails. An empty text reads as address 0 and fails too. The group may be partly
// changed on failure, so callers must drop it then.
bool parseGroup(const char* text, GroupOption& group) {
    char* end = nullptr;
    group.address = static_cast<int>(std::strtol(text, &end, 10));
    if (*end == '@')
        group.baud = static_cast<int>(std::strtol(end + 1, &end, 10));
    return *end == '\0' && group.address >= 1 && group.address <= 247 && group.baud > 0;
}

// Splits at the first "=" and looks the right-hand part up by exact, lower-case name. The number
// before it is kept as text and not checked here. The output is written only on success.
bool parseDial(const std::string& text, std::pair<std::string, SimModem::DialResult>& dial) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string result = text.substr(eq + 1);
    const std::pair<const char*, SimModem::DialResult> names[] = {
        {"connect", SimModem::DialResult::Connect},       {"busy", SimModem::DialResult::Busy},
        {"noanswer", SimModem::DialResult::NoAnswer},     {"nocarrier", SimModem::DialResult::NoCarrier},
        {"nodialtone", SimModem::DialResult::NoDialtone}, {"error", SimModem::DialResult::Error}};
    for (const auto& [name, value] : names)
        if (result == name) {
            dial = {text.substr(0, eq), value};
            return true;
        }
    return false;
}

bool parseStatus(const std::string& text, StatusOption& status) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    char* end = nullptr;
    const long position = std::strtol(text.c_str(), &end, 10);
    // The number must end exactly at the "=", which refuses "3x=alarm". The test for eq == 0 is
    // still needed: in "=alarm" strtol() reads nothing and leaves end at the start, which is also
    // where the "=" stands.
    if (end != text.c_str() + eq || eq == 0 || position < 0 || position > 15)
        return false;
    status.position = static_cast<int>(position);
    const std::string state = text.substr(eq + 1);
    if (state != "alarm" && state != "error")
        return false;
    status.state = state == "alarm" ? ModuleStatus::State::Alarm : ModuleStatus::State::Error;
    return true;
}

// The type of the module the options put at the position; 0 for none.
int moduleAt(const Options& options, int position) {
    int type = 0;
    // Runs through the whole list instead of stopping at the first match, so the last --module for
    // a position wins. setUp() applies the modules in the same order.
    for (const auto& [at, code] : options.modules)
        if (at == position)
            type = code;
    return type;
}

// Every --status names a module that has bits for that state; says which does not.
bool checkStatuses(const Options& options) {
    // Needs the complete module list, so it runs after all arguments are parsed. That lets
    // --status stand before the --module it refers to.
    for (const StatusOption& status : options.statuses) {
        const int type = moduleAt(options, status.position);
        // Position 0 is the master, which --module cannot set, so a type of 0 is normal there and
        // an error only for positions 1 to 15.
        if (status.position > 0 && type == 0) {
            std::fprintf(stderr, "qdxsim: --status %d: no module at that position\n", status.position);
            return false;
        }
        // An empty result means there are no bits for this state. setUp() dereferences the same
        // call without testing it and relies on this check having passed.
        if (!ModuleStatus::word(static_cast<uint16_t>(type), status.position == 0, status.state)) {
            std::fprintf(stderr, "qdxsim: --status %d: a module of type %d shows no %s in its status word\n",
                         status.position, type,
                         status.state == ModuleStatus::State::Alarm ? "alarm" : "error");
            return false;
        }
    }
    return true;
}

// A record count a ring can hold.
bool parseCount(const char* text, int& count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Comparing end with text catches an empty argument, which would otherwise pass as 0. A count
    // equal to the ring size is already refused.
    if (*end != '\0' || end == text || value < 0 || value >= LogRing::Size)
        return false;
    count = static_cast<int>(value);
    return true;
}

// Takes the plain switches first, then options that need a value. On false the caller prints the
// usage and drops the options, so a half-filled struct does no harm.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wire-time") {
            options.wireTime = true;
            continue;
        }
        if (arg == "--live") {
            options.live = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a wrong argument after --help still ends in the error
            // path.
            options.help = true;
            continue;
        }
        // Everything that gets this far needs a value, so an option standing last on the command
        // line is refused.
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        GroupOption group;
        int count = 0;
        // The value is parsed inside the condition. A bad one makes the branch fail, matches no
        // later branch and ends in the final else, just like an unknown option.
        if (arg == "--group" && parseGroup(value, group)) {
            options.line.push_back(group);
        } else if (arg == "--modem-group" && parseGroup(value, group)) {
            options.modem.push_back(group);
        } else if (arg == "--dial") {
            std::pair<std::string, SimModem::DialResult> dial;
            if (!parseDial(value, dial))
                return false;
            options.dials.push_back(dial);
        } else if (arg == "--firmware" && std::strlen(value) >= 2) {
            // "A12" gives the letter A and the number 12; the length test above makes sure at
            // least one character follows the letter.
            options.letter = value[0];
            options.number = std::atoi(value + 1);
        } else if (arg == "--password") {
            options.password = std::atoi(value);
        } else if (arg == "--module") {
            int position = 0, type = 0;
            if (std::sscanf(value, "%d=%d", &position, &type) != 2 || position < 1 || position > 15)
                return false;
            options.modules.emplace_back(position, type);
        } else if (arg == "--status") {
            StatusOption status;
            if (!parseStatus(value, status))
                return false;
            options.statuses.push_back(status);
        } else if (arg == "--guard") {
            options.guardMs = std::atoi(value);
        } else if ((arg == "--measures" || arg == "--events") && parseCount(value, count)) {
            (arg == "--measures" ? options.measures : options.events) = count;
        } else {
            return false;
        }
    }
    // Only the RS485 line gets a default group. Without --modem-group the modem list stays empty
    // and main() creates no modem.
    if (options.line.empty())
        options.line.push_back({});
    return checkStatuses(options);
}

// Runs once for each group on either port with the same options, so the groups share modules,
// record counts and states and differ in the address within their name. The modules must be set
// before the steps that depend on their types.
void setUp(SimGroup& group, const Options& options) {
    // Names a read of the plant finds; a send from the program replaces them.
    group.setNames("Simulated plant", "Group " + std::to_string(group.address()));
    group.setFirmware(options.letter, static_cast<uint8_t>(options.number));
    group.setPassword(static_cast<uint16_t>(options.password));
    for (const auto& [position, type] : options.modules)
        group.setModule(position, static_cast<uint16_t>(type));
    // After the modules: the records and values follow their types.
    const std::time_t now = std::time(nullptr);
    // Both kinds of record use the same time, so their newest entries agree.
    PlausibleRecords::fill(group, LogRing::Kind::Measures, options.measures, now);
    PlausibleRecords::fill(group, LogRing::Kind::Events, options.events, now);
    if (options.live) {
        // Applied once here, before the status words are written below, so that this first pass
        // cannot overwrite them.
        group.edit([](SimMemory& memory) { ChangingLiveValues::apply(memory, 0); });
        group.addBehaviour(std::make_unique<ChangingLiveValues>());
    }
    // A module both in alarm and in error reports both.
    std::vector<uint16_t> words(16, 0);
    // The index stays within the 16 words because parseStatus() accepts only positions 0 to 15.
    for (const StatusOption& status : options.statuses)
        words[static_cast<size_t>(status.position)] |= *ModuleStatus::word(
            static_cast<uint16_t>(moduleAt(options, status.position)), status.position == 0, status.state);
    group.edit([&](SimMemory& memory) {
        for (size_t position = 0; position < words.size(); ++position)
            if (words[position] != 0)
                memory.setWord(static_cast<uint16_t>(SimLiveValues::FirstRegister +
                                                     SimLiveValues::BlockWords * position + 1),
                               words[position]);
    });
}
} // namespace

// Exits with 2 for wrong options, 1 when an exception ends the setup, and 0 after --help or a stop
// signal.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    if (options.help) {
        usage(stdout);
        return 0;
    }
    // The ports' threads must not take the signals that end the program.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before the line and the modem are created.
    // sigwait() below also needs the signals blocked; otherwise their default action would end the
    // process without running the destructors.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        SimLine line;
        line.setWireTime(options.wireTime);
        for (const auto& g : options.line)
            setUp(line.addGroup(g.address, g.baud), options);
        std::printf("line %s\n", line.path().c_str());

        // Declared outside the if so that the modem lives until the wait below is over.
        std::unique_ptr<SimModem> modem;
        if (!options.modem.empty()) {
            modem = std::make_unique<SimModem>();
            modem->setWireTime(options.wireTime);
            modem->setGuardTime(options.guardMs);
            // Dial results and the guard time reach only this modem, so without --modem-group
            // those options have no effect.
            for (const auto& [number, result] : options.dials)
                modem->setDialResult(number, result);
            for (const auto& g : options.modem)
                setUp(modem->addGroup(g.address, g.baud), options);
            std::printf("modem %s\n", modem->path().c_str());
        }
        // Output to a pipe is buffered, and the process now blocks. Without the flush, a program
        // waiting for the paths would not see them.
        std::fflush(stdout);

        int signal = 0;
        // Sleeps until SIGINT or SIGTERM arrives, including one already pending since the mask was
        // set. Leaving the block then destroys the modem first and the line after it.
        sigwait(&stopSignals, &signal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qdxsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
