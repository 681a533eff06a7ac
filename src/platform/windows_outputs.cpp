// The file mode's named outputs on Windows: a file replaced through a new one in its folder,
// deleted by the system when its handle closes unless committed; a device (NUL, CON, a pipe)
// written straight to.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/ascii_case.hpp"
#include "platform/folders.hpp"
#include "platform/output_files.hpp"
#include "platform/windows_errors.hpp"

namespace tornevix::platform {

namespace {

std::string own_name_of(const std::string& name) {
  const std::size_t separator = name.find_last_of("\\/:");
  return separator == std::string::npos ? name : name.substr(separator + 1);
}

bool set_delete_on_close(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A device's name: \\.\..., or a name the system keeps for a device in every folder (NUL, CON,
// PRN, AUX, COM1 to COM9, LPT1 to LPT9), with or without an extension.
bool names_a_device(const std::string& name) {
  if (name.rfind("\\\\.\\", 0) == 0) return true;
  const std::string own = ascii_upper_cased(own_name_of(name).substr(0, own_name_of(name).find('.')));
  if (own == "NUL" || own == "CON" || own == "PRN" || own == "AUX") return true;
  return own.size() == 4 && (own.rfind("COM", 0) == 0 || own.rfind("LPT", 0) == 0) && own[3] >= '1' &&
         own[3] <= '9';
}

// A number of up to 12 digits that no other run is likely to pick at the same moment: the name it
// goes into is made only where none is, and another is tried when one is.
std::uint64_t fresh_number(int attempt) {
  const std::uint64_t mixed = (::GetTickCount64() << 20) ^
                              (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 8) ^
                              static_cast<std::uint64_t>(attempt);
  return mixed % 1000000000000ULL;
}

// A name beside `target` for its old file while the commit of several outputs is under way.
std::string name_beside(const std::string& target, int attempt) {
  return target + ".tornevix-" + std::to_string(fresh_number(attempt));
}

// A name in `folder` for the new file of an output: it begins with a dot, so that a walk of the
// folder in the same run takes it for hidden and does not read it.
std::string new_file_name_in(const std::string& folder, int attempt) {
  return path_in_folder(folder, ".tornevix-" + std::to_string(fresh_number(attempt)) + ".tmp");
}

// The file a symbolic link names, followed: the link itself stays as it is.
std::string link_followed(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesW(wide_text(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return name;
  const HANDLE handle =
      ::CreateFileW(wide_text(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return name;
  const owned_file closed_at_the_end(as_file(handle));
  wchar_t final_name[32768];
  const DWORD length = ::GetFinalPathNameByHandleW(handle, final_name, 32768, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= 32768) return name;
  const std::string followed = utf8_text(std::wstring_view(final_name, length));
  return followed.empty() ? name : followed;
}

}  // namespace

output_result open_output(const std::string& name) {
  output_result made;
  if (names_a_device(name)) {
    const HANDLE handle =
        ::CreateFileW(wide_text(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {{}, error_of(::GetLastError())};
    owned_file device(as_file(handle));
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      made.file.target = name;
      made.file.direct = true;
      made.file.file = std::move(device);
      return made;
    }
  }
  // The new file is marked for deletion at once: if the run ends before committing it, even
  // killed, the system removes it when the handle closes.
  made.file.target = link_followed(name);
  const std::string folder = folder_of_name(made.file.target);
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring temporary;
  for (int attempt = 0; attempt < 64 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = wide_text(new_file_name_in(folder, attempt));
    handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
      break;
  }
  if (handle == INVALID_HANDLE_VALUE) return {{}, error_of(::GetLastError())};
  owned_file file(as_file(handle));
  if (!set_delete_on_close(handle, true)) {
    const DWORD error = ::GetLastError();
    file.close();
    ::DeleteFileW(temporary.c_str());
    return {{}, error_of(error)};
  }
  made.file.file = std::move(file);
  return made;
}

os_error ready_output(output_file& file) {
  if (file.direct) return os_error::none;
  if (!::FlushFileBuffers(as_handle(file.file.handle()))) return error_of(::GetLastError());
  return os_error::none;
}

os_error put_output_in_place(output_file& file, bool keep_old) {
  if (file.direct) return os_error::none;
  const std::wstring target = wide_text(file.target);
  // The memory the rename takes before the old file gets a second name: none is taken after it.
  const std::size_t size = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
  std::string room(size, '\0');
  file.replaced_a_file = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (keep_old && file.replaced_a_file) {
    for (int attempt = 0; attempt < 16 && file.old_file_name.empty(); ++attempt) {
      std::string name = name_beside(file.target, attempt);
      if (::CreateHardLinkW(wide_text(name).c_str(), target.c_str(), nullptr))
        file.old_file_name = std::move(name);
      else if (::GetLastError() != ERROR_ALREADY_EXISTS) break;  // no second name here: not kept
    }
  }
  const HANDLE handle = as_handle(file.file.handle());
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  target.copy(rename->FileName, target.size());
  if (!set_delete_on_close(handle, false) ||
      !::SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(size))) {
    const os_error error = error_of(::GetLastError());
    set_delete_on_close(handle, true);
    forget_old_output(file);
    return error;
  }
  file.in_place = true;
  file.file.close();
  return os_error::none;
}

void restore_old_output(output_file& file) noexcept {
  if (!file.in_place) return;
  const std::wstring target = wide_text(file.target);
  if (!file.old_file_name.empty()) {
    if (::MoveFileExW(wide_text(file.old_file_name).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
      file.old_file_name.clear();
  } else if (!file.replaced_a_file) {
    ::DeleteFileW(target.c_str());
  }
  file.in_place = false;
}

void forget_old_output(output_file& file) noexcept {
  if (!file.old_file_name.empty()) ::DeleteFileW(wide_text(file.old_file_name).c_str());
  file.old_file_name.clear();
}

void discard_output(output_file& file) noexcept { file.file.close(); }

std::optional<bool> same_output(const std::string& a, const std::string& b) {
  const std::string first = link_followed(a);
  const std::string second = link_followed(b);
  const bool first_exists = ::GetFileAttributesW(wide_text(first).c_str()) != INVALID_FILE_ATTRIBUTES;
  const bool second_exists = ::GetFileAttributesW(wide_text(second).c_str()) != INVALID_FILE_ATTRIBUTES;
  if (first_exists && second_exists) return same_file(first, second);
  if (first_exists != second_exists) return false;
  // Neither exists yet: one file to be if their folders are one and their names the same but
  // for letter case, as the file system compares them.
  const std::wstring first_name = wide_text(own_name_of(first));
  const std::wstring second_name = wide_text(own_name_of(second));
  if (::CompareStringOrdinal(first_name.c_str(), static_cast<int>(first_name.size()), second_name.c_str(),
                             static_cast<int>(second_name.size()), TRUE) != CSTR_EQUAL)
    return false;
  return same_file(folder_of_name(first), folder_of_name(second));
}

}  // namespace tornevix::platform
