#pragma once
// Captions and messages of opening model files and of exporting pictures and
// animations, in the three interface languages. %1, %2, %3 are filled in by
// the window; an "&" marks the accelerator, which is unique within a dialog.
#include "settings/LanguageTable.h"

namespace kelmo {

struct DialogCaptions {
  // The export dialogs; the titles are those of their file dialogs too.
  QString exportPictureTitle, exportAnimationTitle;
  QString fileLabel, filePatternLabel, browseButton, kindLabel, sizeLabel, framesPerSecondLabel;
  QString framePatternHint;
  QString kindPng, kindSvg, kindPdf;               // pictures
  QString kindFrames, kindMp4, kindWebm, kindGif;  // animations
  QString pictureFilter, animationFilter;          // "Caption (*.png)|*.png|..."
  QString okButton, cancelButton;
  QString frameOf, frameOfTimeLeft;  // progress: frame, total (, time left)
  QString chooseAnimationFirst;
  QString stereoFormatLabel, formatAsView;  // the stereo format of the file

  // The eye angle dialog.
  QString eyeAngleTitle, eyeAngleLabel;

  // Why an export cannot run or did not finish.
  QString noFrames, rangeOutside, sizeOutside, frameRateOutside;
  // The pattern's texts take the file as %1; patternDigits takes "%d" and
  // "%0Nd" as %2 and %3, neitherPatternNorVideo "%0Nd" as %2.
  QString patternUnclosed, patternDigits, patternInFolder, patternTwice, patternExtension;
  QString neitherPatternNorVideo;
  QString cannotWrite, couldNotWrite, exportCancelled;  // file, reason
  QString replaceQuestion;                              // a file to be replaced
  QString pictureWritten, animationWritten;             // where the export went
  QString writingPicture;                               // a picture export under way
  QString folderMissing, notAFolder, folderNotWritable, isFolder, cannotEncode;
  QString videoNeedsEvenSize, videoTooSmall, noEncoder, nothingMoreWritten;
  QString vectorsCannotInterleave;  // the format's name

  // Opening a model.
  QString openModelTitle, allModelFiles, ownModelFormat;
  QString readingModel;
  QString cannotOpen, notRegularFile, cannotRead, invalidNumber, nothingToDraw;
  QString notAMesh, notAMeshBecause, notAModelFormat;
  QString leftOutBadIndex, leftOutDropped, leftOutStrips;
  QString notEnoughMemory, meshReaderCrashed, meshReaderTimedOut, meshReaderMissing;
  QString dataFileNotFound;  // the settings' model at start

  // Reading an animation file: the file as %1 and why as %2; the limit of
  // the table as %1.
  QString animationNotFound, animationCannotRead, animationBadDataSet, animationTooMany, animationTooFew;
  // The questions before a changed table is dropped and before a file is replaced.
  QString animationNotSaved, animationFileExists;
  // Why a file could not be read into memory: the limit as %1.
  QString largerThanMegabytes, largerThanBytes, notEnoughMemoryToRead;
};

const DialogCaptions& dialogCaptionsFor(Language language);

}  // namespace kelmo
