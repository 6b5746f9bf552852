#ifndef VESK_SCAN_SCAN_TREE_H_
#define VESK_SCAN_SCAN_TREE_H_

// The /S branch of the run: the list of the directories below the start
// (SUBDIR), then the tally of the start directory and of every listed
// directory, then the list file is removed. Leaves in NOMEFILE only its name
// pattern. A failure goes to ERR, whose ending removes the list file.
void SCAN_TREE();

#endif  // VESK_SCAN_SCAN_TREE_H_
