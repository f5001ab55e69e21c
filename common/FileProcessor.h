#pragma once
// Batch work over a folder's files: collects the files of one extension,
// optionally through every sub-folder, then runs an operation on each of
// them under a progress report that the user can cancel.
#include <functional>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {
class Status;
}

namespace kyv {

class FileProcessor {
public:
    // The operation run on each file: false stops the batch.
    using Operation = std::function<bool(const halcyx::WideString& path)>;

    // Collects at once (see collect).
    FileProcessor(const halcyx::WideString& folder, const halcyx::WideString& extension, bool recurse);

    // Empties the list, then collects the folder's files whose extension is
    // the given one ("png", no dot; "*" takes every file), with recurse the
    // sub-folders' after the folder's own.
    void collect(const halcyx::WideString& folder, const halcyx::WideString& extension, bool recurse);
    // Titles the status "Processing File" and runs the operation on each file
    // in order, reporting i + 1 of n before it; stops when the operation
    // returns false or, after a file, when the status is cancelled.
    void run(const Operation& operation, halcyx::Status& status);
    // True when the file name has the extension, letter case aside ("*": any name).
    static bool matches(const halcyx::WideString& name, const halcyx::WideString& extension);

    // The collected paths, each the searched folder, "/" and the name, in
    // the order of collection.
    std::vector<halcyx::WideString> files;

private:
    // Appends the folder's matching files, then scans its sub-folders when
    // asked. A folder that cannot be listed is reported and passed over.
    void scan(const halcyx::WideString& folder, const halcyx::WideString& extension, bool recurse);
};

} // namespace kyv
