//Maya ASCII 2024 scene
createNode transform -n "mesh";
createNode mesh -n "meshShape" -p "mesh";
	setAttr -s 2 ".pt[2:3]" -type "float3"  0 0.25 0 0 0 -1;
	setAttr -s 8 ".vt[0:7]"  0 0 0 3 0 0 3 3 0 0 3 0 1 1 0 2 1 0 2 2 0 1 2 0;
	setAttr -s 3 ".uvst[0].uvsp[0:2]" -type "float2" 0 0 1 0 1 1;
	setAttr -s 8 ".ed[0:7]"  0 1 0 1 2 0 2 3 0 3 0 0 4 5 1 5 6 1 6 7 1 7 4 1;
	setAttr -s 1 -ch 8 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3
		mu 0 4 0 1 2 0
		mu 1 4 0 1 1 0
		mc 0 4 0 1 2 3
		h 4 -8 -7 -6 -5
		mu 0 4 2 2 2 2
		fc 4 0 1 2 3;
	setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 1 
		0 2 ;
createNode polyCube -n "polyCube1";
connectAttr "polyCube1.out" "meshShape.i";
