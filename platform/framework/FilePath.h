#pragma once

// File names as the file system holds them: bytes, which need not be valid
// UTF-8 and are not decoded unless a function says so.

#include <string>
#include <string_view>

// The name made absolute against the current folder and cleaned of empty,
// "." and ".." steps. Links are not followed: the path stays the one the user
// gave, and two spellings of one file through a link stay two paths. A
// current folder that has been deleted still counts by the path it had.
std::string AfxFullPath(std::string_view path);

// The last step of a path (the file's title); the path itself when it has no
// folder part.
std::string AfxGetFileTitle(std::string_view path);

// Between file names and the program's texts (CP932): a document's title is
// text, its path is a file name. A character that CP932 cannot hold becomes
// '?' in the text.
std::string AfxTextFromFileName(std::string_view fileName);
std::string AfxFileNameFromText(std::string_view cp932);
