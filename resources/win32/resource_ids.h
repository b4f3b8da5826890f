/* Resource and control ids shared by gridwitch.rc and the Windows code. Plain C macros so that
   the resource compiler can read this file too. */
#ifndef GRIDWITCH_RESOURCE_IDS_H
#define GRIDWITCH_RESOURCE_IDS_H

#define IDI_GRIDWITCH 100
#define IDR_PALETTE_ID 101
#define IDR_TILESET_SMALL_MEDIUM 104
#define IDR_TILESET_LARGE 102
#define IDR_TILESET_EXTRA_MEDIUM 105
#define IDD_ABOUT 106
#define IDB_ABOUT 108
#define IDD_CONFIGURE 2003

#define IDS_DESCRIPTION 1
#define IDS_SPEED_FIRST 2 /* strings 2..5: the speed list */
#define IDS_ZOOM_FIRST 6  /* strings 6..8: the tile-size list */
#define IDS_PIXEL_SIZE_FIRST 9 /* strings 9..13: the pixel-size list, automatic first */

#define IDC_HIDE_DESKTOP 1000
#define IDC_TILE_SIZE 1001
#define IDC_SPEED 1002
#define IDC_PIXEL_SIZE 1003
#define IDC_BROWSE 1007
#define IDC_NO_DISASTERS 1011
#define IDC_ABOUT 1012
#define IDC_TILESET_PATH 1013
#define IDC_ABOUT_FRAME 1017
#define IDC_ABOUT_TEXT 1021

#endif
