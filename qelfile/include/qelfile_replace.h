// Putting a finished file in place of an older one, for the writers that
// work under a temporary name (the encoder and the mixer).
#pragma once

namespace qel::file {

enum class ReplaceResult {
    Done,      // newName now names the file
    NotFound,  // existingName isn't there
    Occupied,  // something under newName cannot be replaced (a folder, a protected file)
    Failed,    // any other failure
};

// Gives the file existingName the name newName in one step, replacing a file
// of that name: an older file under newName stays whole until the new one has
// taken its place, and stays as it was when the step fails.
ReplaceResult replaceFile(const char *existingName, const char *newName);

}  // namespace qel::file
