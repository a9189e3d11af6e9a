#pragma once

// The stream a document is stored to or loaded from. This program's document
// has nothing to store, so the archive carries nothing: it is made only so
// that loading and saving call Serialize with the direction they go.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    explicit CArchive(Mode) {}
};
