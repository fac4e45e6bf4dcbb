#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A list of text lines loaded from and saved to a whole file in code page 1251.
class LineList {
  public:
    void Clear() { lines_.clear(); }
    void Add(const QString &line) { lines_.append(line); }
    int Count() const { return int(lines_.size()); }
    // Reading past the end gives empty text, never an error.
    QString operator[](int index) const {
        return index >= 0 && index < lines_.size() ? lines_[index] : QString();
    }
    const QStringList &lines() const { return lines_; }

    // Replaces the lines with the file's; CR LF, a lone CR and a lone LF each end a line.
    // Fails with "Cannot open file <path>" when the file cannot be read or is larger than a settings file
    // may be (kMaxSettingsFileBytes); the list is then left as it was.
    void LoadFromFile(const QString &path);
    // The same, for a reader that goes on without the file: false, with the list as it was, when it cannot be
    // read.
    bool TryLoadFromFile(const QString &path);
    // Writes every line followed by CR LF. The file is replaced atomically: on failure the old file stays
    // whole, and the failure is raised as "Cannot create file <path>. <the system's reason>".
    void SaveToFile(const QString &path) const;

  private:
    QStringList lines_;
};

}  // namespace platform
