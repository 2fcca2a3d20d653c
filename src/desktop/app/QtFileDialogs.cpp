#include "desktop/app/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace kelvaro {

namespace {

// "Files (*.json *.desktop)" for the allowed extensions; every file when there are none.
QString nameFilter(const std::vector<std::string>& extensions) {
    if (extensions.empty()) return {};
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << QStringLiteral("*.") + QString::fromStdString(extension);
    return QStringLiteral("Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<std::filesystem::path> chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return std::filesystem::path(files.front().toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtFileDialogs::chooseFileToOpen(
    const OpenDialogRequest& request) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const QString filter = nameFilter(request.allowedExtensions); !filter.isEmpty())
        dialog.setNameFilter(filter);
    // Without a folder of the caller's, the user's home: a tray application's working folder is
    // wherever the session started it.
    dialog.setDirectory(request.startDirectory.empty()
                            ? QDir::homePath()
                            : QString::fromStdString(request.startDirectory.string()));
    if (!request.prompt.empty())
        dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    // A file dialog has no place for a message above its list; its title carries it.
    if (!request.message.empty()) dialog.setWindowTitle(QString::fromStdString(request.message));
    return chosenFile(dialog);
}

std::optional<std::filesystem::path> QtFileDialogs::chooseFileToSave(
    const SaveDialogRequest& request) {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (const QString filter = nameFilter(request.allowedExtensions); !filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!request.allowedExtensions.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.allowedExtensions.front()));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(QString::fromStdString(request.suggestedName));
    return chosenFile(dialog);
}

}  // namespace kelvaro
