#include "app/HistoryCommands.h"

#include <array>
#include <charconv>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <variant>

#include "app/CommandOptions.h"
#include "capture/ClipClassifier.h"
#include "capture/RelativeAge.h"
#include "panel/ClipRowText.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"
#include "store/TextPrefix.h"

namespace kelvaro {

namespace {

// A failure worth one line on stderr, with the exit status it ends the command with.
struct CommandError {
    int status;
    std::string message;
};

struct Session {
    CommandContext& context;
    Settings settings;
    std::unique_ptr<ClipStore> ownStore;  // when no running application lends its own
    ClipStore& store;

    explicit Session(CommandContext& c)
        : context(c),
          settings(c.defaults),
          ownStore(c.store ? nullptr : std::make_unique<ClipStore>(c.scheduler, c.files, settings)),
          store(c.store ? *c.store : *ownStore) {}
};

using Handler = std::function<int(Session&, const CommandArguments&)>;

int fail(CommandContext& context, const CommandError& error) {
    context.err << "kelvaro: " << error.message << '\n';
    return error.status;
}

CommandError usage(std::string message) {
    return {kExitUsage, std::move(message)};
}
CommandError failure(std::string message) {
    return {kExitFailure, std::move(message)};
}

// CLIP: a 1-based position in the whole history, or an id in any letter case.
std::variant<const ClipItem*, CommandError> resolveClip(const ClipStore& store,
                                                        const std::string& ref) {
    const auto& clips = store.clips();
    if (!ref.empty() && ref.find_first_not_of("0123456789") == std::string::npos) {
        std::size_t position = 0;
        const auto [end, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), position);
        if (ec != std::errc() || end != ref.data() + ref.size() || position == 0 ||
            position > clips.size()) {
            return failure("no clip at position " + ref + " (the history holds " +
                           std::to_string(clips.size()) + ")");
        }
        return &clips[position - 1];
    }
    const auto id = Uuid::parse(ref);
    if (!id) return usage("not a clip position or id: " + ref);
    if (const ClipItem* clip = store.findClip(*id)) return clip;
    return failure("no clip with id " + id->toString());
}

// The row title as one line of a listing: white space at its ends dropped, cut at its first line
// break and after about a hundred bytes (never inside a character), "…" marking a cut.
std::string oneLineTitle(const ClipItem& clip) {
    constexpr std::size_t kTitleBytes = 100;
    const std::string title = clipRowTitle(clip);
    const std::string_view trimmed = trimWhitespaceAndNewlines(title);
    const std::string_view firstLine = trimmed.substr(0, trimmed.find_first_of("\r\n"));
    std::string line = textPrefix(firstLine, 1, kTitleBytes);
    if (line.size() < trimmed.size()) line += "…";
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return line;
}

int addCommand(Session& session, const CommandArguments& args) {
    CommandContext& context = session.context;
    const std::optional<std::string> app = args.value("--app");
    if (app && !isValidUtf8(*app))
        return fail(context, usage("the application name is not valid UTF-8"));

    std::vector<ClipItem> clips;
    const auto makeClip = [&](std::string text, ClipType type) {
        ClipItem clip;
        clip.text = std::move(text);
        clip.type = type;
        if (app && !app->empty()) clip.sourceApp = *app;
        clip.createdAt = context.scheduler.now();
        clips.push_back(std::move(clip));
    };

    if (args.has("--file")) {
        if (args.operands.empty())
            return fail(context, usage("add --file needs at least one PATH"));
        for (const std::string& path : args.operands) {
            if (path.empty() || path.front() != '/')
                return fail(context, usage("not an absolute path: " + path));
            if (!isValidUtf8(path))
                return fail(context, usage("the path is not valid UTF-8: " + path));
        }
        for (const std::string& path : args.operands) makeClip(path, ClipType::file);
    } else {
        std::string text;
        if (args.operands.empty()) {
            std::string error;
            auto read = readAddedText(context.in, error);
            if (!read) return fail(context, failure(error));
            text = std::move(*read);
        } else {
            for (std::size_t i = 0; i < args.operands.size(); ++i) {
                if (i) text += ' ';
                text += args.operands[i];
            }
        }
        if (!isValidUtf8(text))
            return fail(context, failure("the text is not valid UTF-8; nothing was added"));
        // A copy of nothing but white space is never recorded.
        if (trimWhitespaceAndNewlines(text).empty()) return kExitSuccess;
        const ClipType type = classifyClipText(text);
        makeClip(std::move(text), type);
    }

    for (ClipItem& clip : clips) {
        const Uuid id = clip.id;
        const AddClipResult result = session.store.addClip(std::move(clip));
        if (result == AddClipResult::added && session.store.findClip(id)) {
            context.out << id.toString() << '\n';
        } else if (result == AddClipResult::tooLarge) {
            return fail(context, failure("the clip is larger than the history's total size limit "
                                         "(maxTotalSizeMB); nothing was added"));
        } else if (result == AddClipResult::overflowWriteFailed) {
            return fail(
                context,
                failure("the clip's overflow file could not be written; nothing was added"));
        }
    }
    return kExitSuccess;
}

int listCommand(Session& session, const CommandArguments& args) {
    CommandContext& context = session.context;
    FilterTab tab = FilterTab::all;
    if (const auto label = args.value("--tab")) {
        const auto parsed = filterTabFromLabel(*label);
        if (!parsed) {
            std::string known;
            for (FilterTab t : kAllFilterTabs)
                known += (known.empty() ? "" : ", ") + std::string(filterTabLabel(t));
            return fail(context, usage("unknown tab " + *label + " (tabs: " + known + ")"));
        }
        tab = *parsed;
    }
    if (!args.operands.empty()) return fail(context, usage("list takes no operands"));
    const std::string query = args.value("--search").value_or("");
    const auto clips = session.store.filteredClips(tab, query);

    if (args.has("--json")) {
        std::vector<ClipItem> values;
        values.reserve(clips.size());
        for (const ClipItem* clip : clips) values.push_back(*clip);
        context.out << encodeHistory(values, JsonWriter::Layout::pretty) << '\n';
        return kExitSuccess;
    }
    const TimePoint now = context.scheduler.now();
    // The filtered clips keep the history's order, so their positions are found in one walk.
    const ClipList& history = session.store.clips();
    std::size_t position = 0;
    for (const ClipItem* clip : clips) {
        while (&history[position] != clip) ++position;
        context.out << position + 1 << '\t' << oneLineTitle(*clip) << '\t'
                    << clipTypeRawValue(clip->type) << '\t' << relativeAgeText(clip->createdAt, now)
                    << '\n';
    }
    return kExitSuccess;
}

// Commands that take exactly `count` operands, the first being a CLIP.
std::optional<CommandError> expectOperands(const CommandArguments& args, std::size_t count,
                                           std::string_view synopsis) {
    if (args.operands.size() != count) return usage("usage: kelvaro " + std::string(synopsis));
    return std::nullopt;
}

template <typename Action>
int withClip(Session& session, const CommandArguments& args, std::size_t count,
             std::string_view synopsis, Action action) {
    if (auto error = expectOperands(args, count, synopsis)) return fail(session.context, *error);
    auto resolved = resolveClip(session.store, args.operands[0]);
    if (auto* error = std::get_if<CommandError>(&resolved)) return fail(session.context, *error);
    return action(*std::get<const ClipItem*>(resolved));
}

int showCommand(Session& session, const CommandArguments& args) {
    return withClip(session, args, 1, "show CLIP", [&](const ClipItem& clip) {
        session.context.out << session.store.clipFullText(clip);
        return kExitSuccess;
    });
}

int pinCommand(Session& session, const CommandArguments& args) {
    return withClip(session, args, 1, "pin CLIP", [&](const ClipItem& clip) {
        const Uuid id = clip.id;
        session.store.togglePin(id);
        session.context.out << (session.store.findClip(id)->isPinned ? "pinned" : "unpinned")
                            << '\n';
        return kExitSuccess;
    });
}

int renameCommand(Session& session, const CommandArguments& args) {
    return withClip(session, args, 2, "rename CLIP NAME", [&](const ClipItem& clip) {
        if (!isValidUtf8(args.operands[1]))
            return fail(session.context, usage("the name is not valid UTF-8"));
        session.store.renameClip(clip.id, args.operands[1]);
        return kExitSuccess;
    });
}

int deleteCommand(Session& session, const CommandArguments& args) {
    return withClip(session, args, 1, "delete CLIP", [&](const ClipItem& clip) {
        session.store.deleteClip(clip.id);
        return kExitSuccess;
    });
}

int clearCommand(Session& session, const CommandArguments& args) {
    if (!args.operands.empty()) return fail(session.context, usage("clear takes no operands"));
    session.store.clearUnpinned();
    return kExitSuccess;
}

int exportCommand(Session& session, const CommandArguments& args) {
    CommandContext& context = session.context;
    if (args.operands.size() > 1)
        return fail(context, usage("usage: kelvaro export [--force] [PATH]"));
    const std::optional<std::filesystem::path> destination =
        args.operands.empty()
            ? std::nullopt
            : std::optional<std::filesystem::path>(context.resolve(args.operands[0]));
    if (destination && context.files.exists(*destination) && !args.has("--force"))
        return fail(context, failure(destination->string() + " exists; use --force to replace it"));

    const ExportResult exported = session.store.exportHistory(destination);
    if (!exported.ok())
        return fail(context, failure("the export could not be written: " + exported.error));
    context.out << exported.location->string() << '\n';
    return kExitSuccess;
}

int importCommand(Session& session, const CommandArguments& args) {
    CommandContext& context = session.context;
    if (args.operands.size() != 1) return fail(context, usage("usage: kelvaro import PATH"));
    const ImportResult result = session.store.importHistory(context.resolve(args.operands[0]));
    if (!result.ok())
        return fail(context, failure("cannot import " + args.operands[0] + ": " + result.error));
    context.out << "imported " << result.added << (result.added == 1 ? " clip" : " clips") << '\n';
    if (result.tooLarge > 0)
        context.err << "kelvaro: " << result.tooLarge
                    << (result.tooLarge == 1 ? " clip was" : " clips were")
                    << " left out, each larger than the history's total size limit\n";
    return kExitSuccess;
}

struct HistoryCommand {
    std::string_view name;
    std::vector<OptionSpec> options;
    Handler handler;
};

const std::vector<HistoryCommand>& historyCommands() {
    static const std::vector<HistoryCommand> commands{
        {"add", {{"--app", true}, {"--file", false}}, addCommand},
        {"list", {{"--json", false}, {"--tab", true}, {"--search", true}}, listCommand},
        {"show", {}, showCommand},
        {"pin", {}, pinCommand},
        {"rename", {}, renameCommand},
        {"delete", {}, deleteCommand},
        {"clear", {}, clearCommand},
        {"export", {{"--force", false}}, exportCommand},
        {"import", {}, importCommand},
    };
    return commands;
}

}  // namespace

std::string historyNotSavedMessage(const FileStatus& status) {
    return "kelvaro: the history could not be saved: " + status.error + "\n";
}

bool isHistoryCommand(std::string_view name) {
    for (const auto& command : historyCommands())
        if (command.name == name) return true;
    return false;
}

std::optional<std::string> readAddedText(std::istream& in, std::string& error, std::size_t limit) {
    std::string text;
    std::array<char, 64 * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), chunk.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > limit - text.size()) {
            const bool wholeMiB = limit >= (std::size_t{1} << 20) && limit % (1 << 20) == 0;
            error = "standard input holds more than " +
                    (wholeMiB ? std::to_string(limit >> 20) + " MiB"
                              : std::to_string(limit) + " bytes") +
                    "; nothing was added";
            return std::nullopt;
        }
        text.append(chunk.data(), got);
    }
    if (in.bad()) {
        error = "cannot read standard input";
        return std::nullopt;
    }
    return text;
}

bool historyCommandReadsInput(std::string_view name, std::span<const std::string> args) {
    if (name != "add") return false;
    for (const auto& command : historyCommands()) {
        if (command.name != name) continue;
        const auto parsed = parseCommandArguments(args, command.options);
        const auto* arguments = std::get_if<CommandArguments>(&parsed);
        return arguments && !arguments->has("--file") && arguments->operands.empty();
    }
    return false;
}

int runHistoryCommand(std::string_view name, std::span<const std::string> args,
                      CommandContext& context) {
    for (const auto& command : historyCommands()) {
        if (command.name != name) continue;
        auto parsed = parseCommandArguments(args, command.options);
        if (auto* error = std::get_if<std::string>(&parsed))
            return fail(context, usage(std::string(name) + ": " + *error));
        Session session(context);
        const std::uint64_t savesBefore = session.store.saveCount();
        const int status = command.handler(session, std::get<CommandArguments>(parsed));
        // A change is done once it is in the history file. The running application's history
        // is waited for by the instance, which answers once its write has ended.
        if (session.ownStore && session.store.saveCount() != savesBefore) {
            const FileStatus saved = session.store.finishSaving();
            if (!saved) {
                context.err << historyNotSavedMessage(saved);
                return kExitFailure;
            }
        }
        return status;
    }
    return fail(context, usage("unknown command " + std::string(name)));
}

}  // namespace kelvaro
