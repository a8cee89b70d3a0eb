// What command.com says when drive C:'s folder is not as it must be, or a
// path cannot be mapped into it: the errors of the drive (drive/posix's
// Drive*.h), in both languages (system/Bilingual.h). Folders are named by their paths on this
// system; Reason is the system's own words for the fault.
#pragma once

#include <string>

// The mapping of a path into the folder (DrivePath.h).
std::string NotADrivePathMessage(const std::string& Path);
std::string InvalidDriveMessage(char Drive);  // any drive but C:
std::string NulInPathMessage();
std::string NoDriveRootMessage();  // an empty folder given for drive C:

// Where the folder is (DriveRoot.h): none handed over by the program that
// started command.com, or none found in the environment.
std::string NoHandedOverDriveMessage();
std::string NoDriveFolderMessage();

// Two entries of Folder, A and B, are one name but for case (DriveCase.h).
std::string CaseTwinsMessage(const std::string& A, const std::string& B, const std::string& Folder);

// The folder's checks (DriveFolderCheck.h): a folder of drive C:'s own,
// and a folder on the way to it (whose owner and mode cannot be read:
// system/posix/TrustMessages.h). Mode as four octal digits, "0770".
std::string CannotFindDriveFolderMessage(const std::string& Folder, const std::string& Reason);
std::string DriveFolderNotOwnMessage(const std::string& Folder);
std::string DriveFolderOpenMessage(const std::string& Folder, const std::string& Mode);
std::string FolderOnTheWayNotOwnMessage(const std::string& Folder);
std::string FolderOnTheWayOpenMessage(const std::string& Folder, const std::string& Mode);

// Its preparation on first use (DrivePrepare.h).
std::string CannotCreateFolderMessage(const std::string& Folder, const std::string& Reason);
std::string DriveRootNotAFolderMessage(const std::string& Root);
std::string CannotProtectFolderMessage(const std::string& Folder, const std::string& Reason);
std::string CannotRemoveLinkMessage(const std::string& Link, const std::string& Reason);
std::string CannotLinkMessage(const std::string& Link, const std::string& Target,
                              const std::string& Reason);
