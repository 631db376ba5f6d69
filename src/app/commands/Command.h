#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "platform/InstanceLock.h"

namespace pimvesk {

// Exit codes of every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // the message is on stderr and nothing has changed
constexpr int kExitWrongUse = 2;  // the usage is on stderr

// What a subcommand is given: the data home (as the window has it, with its
// closing separator) and its own arguments, the program name first and the
// subcommand's name second.
struct CommandContext {
    std::string home;
    QStringList arguments;
};

// Messages go out as UTF-8 whatever the locale, so Japanese never turns into
// question marks.
void PrintOut(const QString& text);
void PrintError(const QString& text);

// Prints `problem` (if any) and the subcommand's usage line to stderr; returns 2.
int WrongUse(const QString& problem, const QString& usage);

// mkdir -p of the data home, private to her, as the window makes it.
void MakeDataHome(const std::string& home);

// Her record as the window starts with it: the settings and starts of the
// data home loaded (what does not read goes into `report`), today set. False,
// with the reason printed after `command`'s name, when the settings file
// cannot be read: figures without it would mislead.
bool LoadHerRecord(const CommandContext& context, const QString& command, struct VeskState& state,
                   class LoadReport& report);

// Her data home's instance lock, taken for a command's run: a command that
// writes makes the home (private, as the window does) and the lock file; one
// that only reads leaves a home where no window ever ran as it is.
enum class HomeUse { kWrites, kReads };
std::unique_ptr<InstanceLock> LockHome(const CommandContext& context, HomeUse use);
// A home copied in with other users' permissions is made hers alone before a
// command writes there, and she is told on stderr.
void MakeHomeHersAlone(const CommandContext& context, const QString& command);
// Whether the command may run: the lock is held, or there is none to hold.
bool MayRun(const InstanceLock& lock);
// Says why it may not (the window runs, and what she can do `instead`; or no
// lock can be had, with the cause) and returns 1.
int RefuseWithoutLock(const InstanceLock& lock, const CommandContext& context,
                      const QString& command, const QString& instead);

// The subcommands, each in its own file.
int RunExportCommand(const CommandContext& context);
int RunImportCommand(const CommandContext& context);
int RunReportCommand(const CommandContext& context);
int RunRemindCommand(const CommandContext& context);
int RunStatsCommand(const CommandContext& context);
int RunTempCommand(const CommandContext& context);

// While the window runs, `temp` hands its reading to it over the instance
// socket (the window is the one writer of her files); the exit code.
int HandTempToWindow(const std::string& home, const struct TempRequest& request);

}  // namespace pimvesk
