// qelvideo-icons DIR SIZE...: writes the launcher's icon as
// DIR/<SIZE>x<SIZE>/apps/qelvideo.png for each size (used by the build for
// the desktop entry).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ui/icons.h"

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qelvideo-icons DIR SIZE...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString base = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "qelvideo-icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(base).arg(size);
        if (!QDir().mkpath(folder) ||
            !qel::launcher::ui::DrawTaviIcon(size).save(folder + QStringLiteral("/qelvideo.png"))) {
            std::fprintf(stderr, "qelvideo-icons: can't write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
