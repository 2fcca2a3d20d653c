// A native Wayland text window for the end-to-end tests: a Qt text field whose app id is
// kelvaro-e2e-editor, which writes its whole text to the file named on its command line (through
// a temporary file and a rename) whenever the text changes, so that a test can see what a paste
// typed into it.
//   QT_QPA_PLATFORM=wayland wayland_text_window OUTPUT_FILE
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString output = QString::fromLocal8Bit(argv[1]);
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvaro-e2e-editor"));
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Kelvaro e2e editor"));
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&] {
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(editor.toPlainText().toUtf8());
        file.commit();
    });
    editor.resize(480, 320);
    editor.show();
    return QApplication::exec();
}
