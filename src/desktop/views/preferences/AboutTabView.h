#pragma once

#include <QWidget>

#include "preferences/AboutContent.h"

namespace kelvaro {

// The About tab: icon, name, version and description, centred.
class AboutTabView final : public QWidget {
    Q_OBJECT
public:
    explicit AboutTabView(const AboutContent& content, QWidget* parent = nullptr);
};

}  // namespace kelvaro
