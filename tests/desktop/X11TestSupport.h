#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>
#include <string>

namespace kelvaro::testing_x11 {

// Runs the Qt event loop until the condition holds or the deadline passes; tells which.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// Runs a program to its end, feeding it `input`; gives its standard output, or nothing when it
// failed.
inline std::optional<std::string> runProgram(const QString& program, const QStringList& arguments,
                                             const std::string& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) return std::nullopt;
    if (!input.empty()) process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    const QByteArray out = process.readAllStandardOutput();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

// Copies text to CLIPBOARD as another application does (xclip stays behind to serve it).
inline bool xclipCopy(const std::string& text, const QString& target = {}) {
    QStringList arguments{"-selection", "clipboard", "-i"};
    if (!target.isEmpty()) arguments << "-t" << target;
    // xclip keeps its standard output open while it serves; nothing is read from it.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start("xclip", arguments);
    if (!process.waitForStarted(5000)) return false;
    process.write(text.data(), static_cast<qint64>(text.size()));
    process.closeWriteChannel();
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

inline std::optional<std::string> xclipPaste(const QString& selection = "clipboard") {
    return runProgram("xclip", {"-selection", selection, "-o"});
}

}  // namespace kelvaro::testing_x11
