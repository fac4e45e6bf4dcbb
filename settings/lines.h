#pragma once

// The settings file's lines as the title window last loaded them: what a new match and the network window
// read their names, court, sound and delay from.

#include "platform/text/linelist.h"
#include "settings/layout.h"

#include <QString>

namespace settings {

class SettingsLines {
  public:
    // The file read again, whole; fails where it cannot be read, leaving the list empty.
    void reload();
    // A line by its number from 1; empty past the end.
    QString line(int number) const { return lines_[index(number)]; }
    platform::LineList &list() { return lines_; }

  private:
    platform::LineList lines_;
};

}  // namespace settings
