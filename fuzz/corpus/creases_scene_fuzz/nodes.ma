//Maya ASCII 2024 scene
requires maya "2024";
createNode transform -n "quad";
createNode mesh -n "quadShape" -p "quad";
	setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 1 
		2 1.5 ;
	setAttr -s 4 ".vt[0:3]"  0 0 0 1 0 0 1 1 0 0 1 0;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 2 0 2 3 0 3 0 0;
createNode reference -n "sharedRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		2 "|shared|sharedShape" "edgeList.ed[0:3]" 9 8 0 7 6 0;
createNode dynGlobals -s -n "dynGlobals1";
	setAttr ".cd" -type "string" "./test";
select -ne :time1;
	setAttr ".o" 1;
// End of scene.ma
