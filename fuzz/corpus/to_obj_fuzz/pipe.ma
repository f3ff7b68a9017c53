//Maya ASCII 2024 scene
//Name: pipe.ma
//Last modified: Sun, Dec 13, 2026 10:02:17 AM
//Codeset: UTF-8
requires maya "2024";
currentUnit -l centimeter -a degree -t film;
fileInfo "application" "maya";
createNode transform -n "pipe";
	rename -uid "7C21D4A0-9B1E-11F1-8E2A-0242AC120002";
createNode mesh -n "pipeShape" -p "pipe";
	setAttr -k off ".v";
	setAttr ".vir" yes;
	setAttr ".vif" yes;
	setAttr -s 36 ".vt[0:35]"  1 0 0 0.866 0 -0.5 0.5 0 -0.866 0 0 -1 -0.5 0 -0.866 -0.866 0 -0.5
		 -1 0 0 -0.866 0 0.5 -0.5 0 0.866 0 0 1 0.5 0 0.866 0.866 0 0.5 1 1 0 0.866 1 -0.5 0.5 1
		 -0.866 0 1 -1 -0.5 1 -0.866 -0.866 1 -0.5 -1 1 0 -0.866 1 0.5 -0.5 1 0.866 0 1 1 0.5 1 0.866
		 0.866 1 0.5 1 2 0 0.866 2 -0.5 0.5 2 -0.866 0 2 -1 -0.5 2 -0.866 -0.866 2 -0.5 -1 2 0 -0.866
		 2 0.5 -0.5 2 0.866 0 2 1 0.5 2 0.866 0.866 2 0.5;
	setAttr -s 60 ".ed[0:59]"  0 1 1 1 13 1 13 12 1 12 0 1 1 2 1 2 14 1 14 13 1 2 3 1 3 15 1 15 14
		 1 3 4 1 4 16 1 16 15 1 4 5 1 5 17 1 17 16 1 5 6 1 6 18 1 18 17 1 6 7 1 7 19 1 19 18 1 7 8 1 8
		 20 1 20 19 1 8 9 1 9 21 1 21 20 1 9 10 1 10 22 1 22 21 1 10 11 1 11 23 1 23 22 1 11 0 1 12 23
		 1 13 25 1 25 24 1 24 12 1 14 26 1 26 25 1 15 27 1 27 26 1 16 28 1 28 27 1 17 29 1 29 28 1 18
		 30 1 30 29 1 19 31 1 31 30 1 20 32 1 32 31 1 21 33 1 33 32 1 22 34 1 34 33 1 23 35 1 35 34 1
		 24 35 1;
	setAttr -s 26 -ch 120 ".fc[0:25]" -type "polyFaces" 
		f 4 0 1 2 3
		f 4 4 5 6 -2
		f 4 7 8 9 -6
		f 4 10 11 12 -9
		f 4 13 14 15 -12
		f 4 16 17 18 -15
		f 4 19 20 21 -18
		f 4 22 23 24 -21
		f 4 25 26 27 -24
		f 4 28 29 30 -27
		f 4 31 32 33 -30
		f 4 34 -4 35 -33
		f 4 -3 36 37 38
		f 4 -7 39 40 -37
		f 4 -10 41 42 -40
		f 4 -13 43 44 -42
		f 4 -16 45 46 -44
		f 4 -19 47 48 -46
		f 4 -22 49 50 -48
		f 4 -25 51 52 -50
		f 4 -28 53 54 -52
		f 4 -31 55 56 -54
		f 4 -34 57 58 -56
		f 4 -36 -39 59 -58
		f 12 -32 -29 -26 -23 -20 -17 -14 -11 -8 -5 -1 -35
		f 12 -38 -41 -43 -45 -47 -49 -51 -53 -55 -57 -59 -60;
	setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 0 ;
	setAttr ".cvd" -type "dataPolyComponent" Index_Data Vertex 0 ;
	setAttr ".pd[0]" -type "dataPolyComponent" Index_Data UV 0 ;
	setAttr ".hfd" -type "dataPolyComponent" Index_Data Face 0 ;
createNode lightLinker -s -n "lightLinker1";
	setAttr -s 2 ".lnk";
// End of pipe.ma
